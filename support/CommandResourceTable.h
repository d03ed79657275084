#pragma once

namespace vorn {

// The fixed table of commands by id: the icon file and the help text of
// each. Ids run from 1 to 231; 71 and 226 have no row. Icon files are named
// as the command table names them (".tiff"); the program ships them as PNG
// under the same name (see imageResourceName).

inline constexpr int kNumIcons = 232;  // rows 0..231; row 0 is empty

struct CommandResource {
    int command;
    const char* iconFile;
    const char* helpText;
};

// The row of a command id, or null for 0, 71, 226 and ids past the table.
const CommandResource* commandResource(int command);

// Every row, in id order (for the icon checks and the icon generator).
const CommandResource* commandResourcesBegin();
const CommandResource* commandResourcesEnd();

// Calls visit for every row, in id order.
template <typename Visit>
void forEachCommandResource(Visit visit) {
    for (const CommandResource* row = commandResourcesBegin(); row != commandResourcesEnd(); ++row) visit(*row);
}

}  // namespace vorn
