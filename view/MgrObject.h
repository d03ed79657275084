#pragma once
// What a tab view tells the object that manages its tabs. Both notices do
// nothing unless the manager overrides them, so a manager takes only the
// ones it cares for (a tool bar takes the choice of a tab, not renames).

#include <string>

namespace vorn {

class MgrObject {
public:
    virtual ~MgrObject();
    // The tab at the index was clicked (it is selected already).
    virtual void selectSheet(int index);
    // The user gave the tab at the index this name (the tab shows it).
    virtual void nameChangedAt(int index, const std::string& name);
    // Why the tab at the index cannot take the name; empty to let it.
    virtual std::string nameRefusal(int index, const std::string& name) const;
};

}  // namespace vorn
