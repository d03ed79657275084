#pragma once
// The workbook-wide tables that later parts of the program fill: queries,
// extracts, scenarios and events by name, scripts, and report formats. Only
// what the workbook itself needs of them is here: they exist once per
// workbook, are shared by its windows and go with the last of them.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

// Lets an object of another subsystem be kept in a workbook table by name or
// by number; the wrapper never owns the object.
class EngineObjectWrapper {
public:
    EngineObjectWrapper(std::string name, void* obj) : name_(std::move(name)), obj_(obj) {}
    EngineObjectWrapper(int number, void* obj) : number_(number), obj_(obj) {}

    void* getEngineObject() const { return obj_; }
    // Empty for a wrapper made with a number.
    const std::string& name() const { return name_; }
    // 0 for a wrapper made with a name.
    int number() const { return number_; }

private:
    std::string name_;
    int number_ = 0;
    void* obj_;
};

using EngineObjectTable = std::map<std::string, std::shared_ptr<EngineObjectWrapper>>;

// A report format as the workbook keeps it; the class itself
// (reports/ReportFormat.h) belongs to the reports.
class ReportTableEntry {
public:
    virtual ~ReportTableEntry();
    // Rewrites print ranges that name the old sheet.
    virtual void updateRanges(const std::string& oldSheetName, const std::string& newSheetName) = 0;
};

// The workbook's script registry; its contents belong to the macro language.
class ScriptRegistry {
public:
    virtual ~ScriptRegistry();
};

struct WorkbookTables {
    EngineObjectTable queries;
    EngineObjectTable extracts;
    EngineObjectTable scenarios;
    EngineObjectTable events;
    EngineObjectTable graphDict;
    std::unique_ptr<ScriptRegistry> scripts;
    std::vector<std::unique_ptr<ReportTableEntry>> reports;  // room for 16 at creation
};

}  // namespace vorn
