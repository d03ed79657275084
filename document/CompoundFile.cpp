/*
 * Extracts one named top-level stream from a compound document held in memory. The signature is
 * checked first, then libgsf opens the bytes and its children are searched by name, and the match
 * is copied into a buffer that the caller owns. Failures on the way are raised as
 * CompoundFileError, with glib's error text included where there is one.
 */
#include "document/CompoundFile.h"

#include "platform/foundation/Log.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

namespace vorn {

CompoundFileError::~CompoundFileError() = default;

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// The library reports damage it meets on the way through glib's log; those
// lines belong in the program's own log, not on a terminal of their own.
void toPlatformLog(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    vornLog("%s: %s", domain ? domain : "glib", message ? message : "");
}

// Log handlers belong to the whole process and g_log_set_handler adds a new one at each call, so
// they are installed once. The error level is left out because glib treats it as fatal. The null
// domain stands for messages logged without a domain.
void routeLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR);
        for (const char* domain : {"libgsf", "libgsf:msole", "GLib-GObject", "GLib", static_cast<const char*>(nullptr)})
            g_log_set_handler(domain, levels, toPlatformLog, nullptr);
    });
}

template <class T>
struct Unref {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using Held = std::unique_ptr<T, Unref<T>>;

// The loop ends when either name does, and the last comparison holds only if both ended together:
// "Book" equals "BOOK" but not "Books". A null name matches nothing, not even another null.
bool sameName(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

}  // namespace

// The size test comes first, so a file shorter than eight bytes is not read past its end.
bool hasCompoundFileSignature(ByteView file) {
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

ByteBuffer readCompoundFileStream(ByteView file, std::initializer_list<const char*> names, std::string* found) {
    routeLibraryLog();
    if (!hasCompoundFileSignature(file)) throw CompoundFileError("it is not a compound document");
    // The library reads from the caller's bytes and never frees them.
    Held<GsfInput> input(gsf_input_memory_new(file.data(), static_cast<gsf_off_t>(file.size()), FALSE));
    if (!input) throw CompoundFileError("its container cannot be read");
    GError* error = nullptr;
    // Declared after input, so it is released before it. Both read from the caller's bytes, which
    // must stay valid until this function returns.
    Held<GsfInfile> container(gsf_infile_msole_new(input.get(), &error));
    if (!container) {
        // The message is copied out before g_error_free releases it.
        std::string why = error && error->message ? error->message : "its container is damaged";
        if (error) g_error_free(error);
        throw CompoundFileError("its container is damaged: " + why);
    }
    if (error) g_error_free(error);

    const int children = gsf_infile_num_children(container.get());
    // The names form the outer loop, so their order is the caller's preference: given "Workbook"
    // and "Book", a file holding both yields "Workbook" wherever it lies in the directory.
    for (const char* wanted : names) {
        for (int i = 0; i < children; ++i) {
            if (!sameName(gsf_infile_name_by_index(container.get(), i), wanted)) continue;
            Held<GsfInput> stream(gsf_infile_child_by_index(container.get(), i));
            if (!stream) throw CompoundFileError(std::string("its stream \"") + wanted + "\" cannot be read");
            const gsf_off_t size = gsf_input_size(stream.get());
            // No stream holds more than the file does: a larger stated size
            // is damage, found before anything is allocated for it.
            if (size < 0 || static_cast<std::uint64_t>(size) > file.size())
                throw CompoundFileError(std::string("its stream \"") + wanted + "\" states " +
                                        std::to_string(size) + " bytes in a file of " +
                                        std::to_string(file.size()));
            ByteBuffer bytes(static_cast<std::size_t>(size));
            // The bytes are copied into the buffer, so the result outlives the stream. An empty
            // stream skips the read and returns an empty buffer, not an error.
            if (size > 0 && !gsf_input_read(stream.get(), static_cast<std::size_t>(size), bytes.data()))
                throw CompoundFileError(std::string("its stream \"") + wanted +
                                        "\" runs past the file or loops on its sectors");
            // Set on success alone, and to the caller's spelling of the name, not the file's.
            if (found) *found = wanted;
            return bytes;
        }
    }
    // Builds a list such as "Workbook" or "Book" for the message.
    std::string list;
    for (const char* wanted : names) list += std::string(list.empty() ? "" : " or ") + "\"" + wanted + "\"";
    throw CompoundFileError("its container holds no stream " + list);
}

}  // namespace vorn
