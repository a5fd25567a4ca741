// Arithmetic of aperture macros and aperture-definition modifiers.
//
// An expression is read from the text of one item:
//
//   expression  := variable '=' expression | sum
//   sum         := product (('+' | '-') product)*
//   product     := unary (('x' | 'X' | '/') unary)*     (x and X: macro bodies only)
//   unary       := ('+' | '-')* operand
//   operand     := number | variable | '(' sum ')'
//   number      := digits ['.' digits] | '.' digits
//   variable    := '$' digits                          (1 .. 50)
//
// Multiplication and division bind tighter than addition and subtraction,
// and parentheses group. Inside aperture definitions (AD) 'X' separates the
// modifiers and is not an operator. The expression ends at any character it
// cannot continue with; the separators after it (',' and, in AD modifiers,
// 'X') are skipped. Only finite values result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formats {

inline constexpr int kMacroVariableCount = 50;

// $1 .. $50 at indexes 0 .. 49.
extern std::array<double, kMacroVariableCount> gMacroVariables;
void ResetMacroVariables();

enum class ExpressionStatus : uint8_t {
    Value,        // a value was read
    Empty,        // no operand where the expression starts
    BadVariable,  // $n outside 1 .. 50, or '$' without a number
    BadSyntax,    // an operator without its operand, a missing ')', nesting too deep
    BadNumber,    // a number or result that is not a finite double
};

struct ExpressionResult {
    ExpressionStatus status = ExpressionStatus::Empty;
    double value = 0.0;
    bool ok() const { return status == ExpressionStatus::Value; }
};

// Reads expressions one after the other from a text.
class ExpressionReader {
  public:
    // separator: ',' in macro bodies (where 'x' and 'X' multiply), 'X' in AD
    // modifiers.
    ExpressionReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next expression; on success the separators after it are skipped.
    // An assignment "$n=..." stores the value in $n and yields it.
    ExpressionResult Next();
    // True when the reader is at the end of the text.
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The character at the reader, 0 at the end.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    std::size_t Position() const { return pos_; }
    std::string_view Rest() const {
        return text_.substr(pos_ < text_.size() ? pos_ : text_.size());
    }
    void SkipSeparators();

  private:
    ExpressionResult Sum(int depth);
    ExpressionResult Product(int depth);
    ExpressionResult Unary(int depth);
    ExpressionResult Operand(int depth);
    bool ReadVariableIndex(int* index);
    bool IsMultiply(char c) const { return separator_ == ',' && (c == 'x' || c == 'X'); }

    std::string_view text_;
    std::size_t pos_ = 0;
    char separator_;
};

// Truncation toward zero of a finite value, saturating at the int32 limits
// (the integers of macros: primitive codes, exposures, counts).
int32_t TruncateToInt32(double v);

}  // namespace formats
