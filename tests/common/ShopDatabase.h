#pragma once
// The shop fixture of the query tests: its model copied into a folder beside
// a SQLite database built from its SQL script.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vorn {

inline std::string fixturePath(const std::string& name) {
    return std::string(VORN_SOURCE_DIR) + "/tests/fixtures/db/" + name;
}

// Runs a SQL script on a new SQLite file.
inline void buildSqliteDatabase(const std::string& file, const std::string& scriptPath) {
    std::ifstream in(scriptPath);
    std::stringstream script;
    script << in.rdbuf();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, script.str().c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Shop.eomodeld and shop.db in folder; the model's path.
inline std::string makeShopIn(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(fixturePath("Shop.eomodeld"), folder / "Shop.eomodeld",
                          std::filesystem::copy_options::recursive);
    buildSqliteDatabase((folder / "shop.db").string(), fixturePath("shop-sqlite.sql"));
    return (folder / "Shop.eomodeld").string();
}

}  // namespace vorn
