#pragma once
// A workbook table entry that owns its object: the table's wrapper never
// owns what it holds, so the entry keeps it and frees it when the entry
// leaves the table or the workbook goes.

#include "workbook/WorkbookTables.h"

#include <memory>
#include <string>

namespace vorn {

template <class T>
class OwnedEntry : public EngineObjectWrapper {
public:
    OwnedEntry(const std::string& name, std::unique_ptr<T> object)
        : EngineObjectWrapper(name, object.get()), object_(std::move(object)) {}

    // Stores object under its name, replacing any entry of that name.
    static T& store(EngineObjectTable& table, const std::string& name, std::unique_ptr<T> object) {
        T& kept = *object;
        table[name] = std::make_shared<OwnedEntry<T>>(name, std::move(object));
        return kept;
    }
    static T* find(const EngineObjectTable& table, const std::string& name) {
        const auto it = table.find(name);
        return it == table.end() ? nullptr : static_cast<T*>(it->second->getEngineObject());
    }

private:
    std::unique_ptr<T> object_;
};

}  // namespace vorn
