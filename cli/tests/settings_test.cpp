// SPDX-License-Identifier: MIT
#include "cli/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vorlisk::cli {
namespace {

// Checks which device text encoding is chosen from the command line option and the environment
// variable, and what error an unknown one gives. Each case puts its variable in place through a
// scoped guard, fills the parsed options and compares both results. The environment belongs to the
// whole process, so the guard has to live through both calls and restore the old value before the
// next case.
constexpr const char* kVariable = "VORLISK_DEVICE_ENCODING";

// Sets or clears the variable for one case and puts the old value back afterwards.
class EncodingVariable {
  public:
    explicit EncodingVariable(const char* value) {
        // The old value is copied before Set runs, since changing the environment can invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(kVariable))
            old_ = old;
        Set(value);
    }
    // A variable that was unset is removed again instead of being left empty; the optional keeps
    // those two states apart.
    ~EncodingVariable() { Set(old_ ? old_->c_str() : nullptr); }

  private:
    static void Set(const char* value) {
        if (value)
            ::setenv(kVariable, value, 1);
        else
            ::unsetenv(kVariable);
    }
    std::optional<std::string> old_;
};

TEST(DeviceEncodingError, NamesTheUnknownEncodingAndWhereItCameFrom) {
    struct Case {
        const char* option;    // nullptr: not given
        const char* variable;  // nullptr: not set
        const char* encoding;
        const char* error;  // "" when known
    };
    // An empty option or variable counts as not given: in the third case the empty option gives
    // way to the variable, and the error names the variable as the source. "AUTO" is accepted in
    // capitals and comes back as written.
    const Case cases[] = {
        {nullptr, nullptr, "auto", ""},
        {nullptr, "", "auto", ""},
        {"", "NO-SUCH-CHARSET", "NO-SUCH-CHARSET",
         "unknown device text encoding 'NO-SUCH-CHARSET' (VORLISK_DEVICE_ENCODING)"},
        {"AUTO", nullptr, "AUTO", ""},
        {"GB18030", nullptr, "GB18030", ""},
        {nullptr, "UTF-8", "UTF-8", ""},
        {"UTF-8", "NO-SUCH-CHARSET", "UTF-8", ""},  // the option wins
        {"NO-SUCH-CHARSET", nullptr, "NO-SUCH-CHARSET",
         "unknown device text encoding 'NO-SUCH-CHARSET' (--device-encoding)"},
        {nullptr, "NO-SUCH-CHARSET", "NO-SUCH-CHARSET",
         "unknown device text encoding 'NO-SUCH-CHARSET' (VORLISK_DEVICE_ENCODING)"},
    };
    for (const Case& c : cases) {
        EncodingVariable variable(c.variable);
        ParsedOptions options;
        // Without an option the key stays absent from the map, which is a different input from the
        // empty string of the third case.
        if (c.option)
            options.values["device-encoding"].push_back(c.option);
        EXPECT_EQ(DeviceEncoding(options), c.encoding);
        EXPECT_EQ(DeviceEncodingError(options), c.error);
    }
}

}  // namespace
}  // namespace vorlisk::cli
