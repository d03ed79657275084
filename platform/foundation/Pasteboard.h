#pragma once
// A pasteboard: a name, the list of types last declared on it (in the
// declaring order, which is the order a reader looks through them) and the
// data given for each declared type. This one keeps everything in memory;
// the application replaces the general pasteboard by one that also reaches
// the system clipboard. Named pasteboards made here never leave the
// process: the undo snapshots travel through "tmpVornPb" and "tmpVornPb2".

#include "platform/foundation/ByteBuffer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The platform's own types, by their platform names.
inline constexpr const char* kStringPboardType = "NSStringPboardType";
inline constexpr const char* kPostScriptPboardType = "NSPostScriptPboardType";
inline constexpr const char* kTIFFPboardType = "NSTIFFPboardType";
inline constexpr const char* kGeneralPboardName = "NSGeneralPboard";

class Pasteboard {
public:
    explicit Pasteboard(std::string name);
    virtual ~Pasteboard();
    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    const std::string& name() const { return name_; }

    // Replaces the types (and drops every datum) by the list.
    virtual void declareTypes(const std::vector<std::string>& types);
    virtual std::vector<std::string> types() const;
    // False, storing nothing, for a type that is not declared.
    virtual bool setData(const ByteBuffer& data, const std::string& type);
    // None for a type not declared or declared without data.
    virtual std::optional<ByteBuffer> dataForType(const std::string& type) const;
    // Text as UTF-8 bytes.
    bool setString(const std::string& text, const std::string& type);
    std::optional<std::string> stringForType(const std::string& type) const;
    // Forgets the types and their data.
    virtual void releaseGlobally();

    // The in-process pasteboard of that name, made on first use.
    static Pasteboard& named(const std::string& name);
    // The one Copy and Paste use: the installed one, else the in-process
    // pasteboard named kGeneralPboardName.
    static Pasteboard& general();
    // Null goes back to the in-process one. The board is not owned.
    static void setGeneral(Pasteboard* board);

protected:
    bool declares(const std::string& type) const;

    std::string name_;
    std::vector<std::string> types_;
    std::map<std::string, ByteBuffer> data_;
};

}  // namespace vorn
