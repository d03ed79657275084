#pragma once
// Where the persistent domain of the user defaults is kept between runs. The
// user defaults load it once when it is attached and write each change
// through; the document layer supplies one over its settings storage.
//
// Spread over:
//   UserDefaults.cpp  its destructor, beside the defaults that use it

#include "platform/foundation/DefaultValue.h"

#include <map>
#include <string>

namespace vorn {

class UserDefaultsBackend {
public:
    virtual ~UserDefaultsBackend();

    virtual std::map<std::string, DefaultValue> load() = 0;
    virtual void store(const std::string& key, const DefaultValue& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // Makes what was stored durable.
    virtual void synchronize() {}
};

}  // namespace vorn
