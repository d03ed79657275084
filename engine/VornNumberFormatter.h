#pragma once
// The number formatter of every number entry of a workbook's display-format
// table. On top of the base formatter it shows percent patterns ("%;"
// anywhere: the value times 100 with "%" after it), scientific patterns ("E+"
// anywhere: a mantissa from 1 to under 10 and the power of ten) and fraction
// patterns ("/" between two of "#", "_", "?"), and it keeps the choices of
// the display-format page that built it: the currency symbol it put into the
// pattern and its place, the number of decimals, the negative form chosen and
// a denominator. Those choices take no part in producing text: a currency
// symbol is part of the pattern itself.

#include "engine/NumberPattern.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class UserDefaults;

// What a pattern is shown as.
enum VornNumberFormatType : int {
    kFormatPlain = 0,
    kFormatPercent = 1,
    kFormatScientific = 2,
    kFormatFraction = 3,
};

class VornNumberFormatter : public NumberPattern {
public:
    // A plain formatter without a pattern, whose currency symbol is the user
    // default "NSCurrencySymbol" (empty when it is not set).
    VornNumberFormatter();
    VornNumberFormatter(const VornNumberFormatter&) = default;
    VornNumberFormatter& operator=(const VornNumberFormatter&) = default;
    ~VornNumberFormatter() override;

    // Derives the precision and the type from the pattern; a percent or
    // scientific pattern reaches the base formatter with its markers cut off.
    void setFormat(const std::string& pattern) override;
    int _formatType(const std::string& pattern) const;

    std::optional<std::string> stringForObjectValue(double value) const override;
    // The text of a number by a fraction pattern (see FractionText.h); a
    // section that holds no fraction shows as the base formatter shows it.
    std::optional<std::string> fracForObject(double value) const;

    VornNumberFormatter& setCurrencySymbol(std::string_view symbol);
    const std::string& currencySymbol() const { return currencySym_; }
    VornNumberFormatter& setPrefix(int prefix);

    int formatType() const { return formatType_; }
    int isPrefix() const { return isPrefix_; }
    int precision() const { return precision_; }
    int negOption() const { return negOption_; }
    int denominator() const { return denominator_; }
    // Set the fields as they stand, without looking at the pattern.
    void _setType(int type) { formatType_ = type; }
    void _setPrecision(int precision) { precision_ = precision; }
    void setNegOption(int option) { negOption_ = option; }
    void setDenom(int denominator) { denominator_ = denominator; }

    // A formatter of its own with every setting of this one; type and
    // precision are taken as they are, not derived again from the pattern.
    VornNumberFormatter copy() const { return *this; }

    // The base formatter's record, then "i" type, prefix flag, precision,
    // negative option and denominator, and the currency symbol as an encoded
    // string. Reading replaces this formatter only when the whole record
    // reads; it leaves the user defaults handle unset.
    void encodeWithCoder(TypedArchiver& coder) const override;
    void initWithCoder(TypedUnarchiver& coder) override;

    friend bool operator==(const VornNumberFormatter& a, const VornNumberFormatter& b);

private:
    std::string scientificText(double value) const;

    int formatType_ = kFormatPlain;
    std::string currencySym_;
    std::string placeholders_;
    UserDefaults* defs_ = nullptr;  // the shared user defaults, not owned
    int isPrefix_ = 1;
    int precision_ = 0;
    int negOption_ = 0;
    int denominator_ = 0;
};

}  // namespace vorn
