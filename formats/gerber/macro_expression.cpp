/*
 * Evaluates arithmetic text by recursive descent: Next calls Sum, Sum calls Product, Product calls
 * Unary and Unary calls Operand, which returns to Sum for a parenthesis. They advance one shared
 * position, pos_, and pass failures up as a status. Variables live in gMacroVariables, outside the
 * reader, so a value assigned by one expression is seen by later ones, even from another reader,
 * until it is overwritten or reset to 0.
 */
#include "formats/gerber/macro_expression.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/text_scanner.h"

namespace formats {

std::array<double, kMacroVariableCount> gMacroVariables{};

void ResetMacroVariables() { gMacroVariables.fill(0.0); }

namespace {

// Parentheses nested deeper than this are refused; no real macro comes near.
constexpr int kMaxNesting = 64;

using platform::IsDigit;

// No digit other than 0 before the point: a value too small for a double is 0.
bool IsFraction(const char* first, const char* last) {
    for (const char* p = first; p != last && *p != '.'; ++p) {
        if (*p != '0') return false;
    }
    return true;
}

ExpressionResult Fail(ExpressionStatus status) { return {status, 0.0}; }

// Dividing by zero gives an infinity or a NaN, which becomes BadNumber here, so the operators need
// no test of their own.
ExpressionResult Checked(double v) {
    if (!std::isfinite(v)) return Fail(ExpressionStatus::BadNumber);
    return {ExpressionStatus::Value, v};
}

}  // namespace

// The limits are tested first because converting an out-of-range double to an integer is
// undefined. 2.9 gives 2, -2.9 gives -2 and a NaN gives 0.
int32_t TruncateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A run of separators is skipped as one, so 1,,2 yields two values and no empty item between them.
void ExpressionReader::SkipSeparators() {
    while (!AtEnd() && (text_[pos_] == ',' || (separator_ == 'X' && text_[pos_] == 'X'))) ++pos_;
}

bool ExpressionReader::ReadVariableIndex(int* index) {
    // At '$'.
    ++pos_;
    int n = 0;
    bool any = false;
    while (!AtEnd() && IsDigit(text_[pos_])) {
        // Growth stops once n is past the limit, so a long number cannot overflow: $9999 stays at
        // 99 and is refused, with all its digits consumed.
        if (n <= kMacroVariableCount) n = n * 10 + (text_[pos_] - '0');
        any = true;
        ++pos_;
    }
    if (!any || n < 1 || n > kMacroVariableCount) return false;
    *index = n - 1;
    return true;
}

ExpressionResult ExpressionReader::Next() {
    ExpressionResult result;
    // An assignment "$n=expression".
    if (Peek() == '$') {
        // Looks ahead without moving pos_, because $3+1 must still be read from its '$' when no
        // '=' follows.
        std::size_t p = pos_ + 1;
        while (p < text_.size() && IsDigit(text_[p])) ++p;
        if (p < text_.size() && text_[p] == '=') {
            int index = 0;
            if (!ReadVariableIndex(&index)) return Fail(ExpressionStatus::BadVariable);
            ++pos_;  // '='
            result = Sum(0);
            if (result.status == ExpressionStatus::Empty) return Fail(ExpressionStatus::BadSyntax);
            // Stored only after the whole right side succeeded, so $1=$1+1 uses the old value and
            // a failed expression leaves the variable alone.
            if (result.ok()) gMacroVariables[index] = result.value;
        } else {
            result = Sum(0);
        }
    } else {
        result = Sum(0);
    }
    if (result.ok()) SkipSeparators();
    return result;
}

ExpressionResult ExpressionReader::Sum(int depth) {
    ExpressionResult left = Product(depth);
    if (!left.ok()) return left;
    // Looping here groups from the left: 10-4-3 is 6-3, which gives 3.
    while (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        const char op = text_[pos_++];
        ExpressionResult right = Product(depth);
        // Empty is kept for an expression that never started; after an operator it is a syntax
        // error.
        if (right.status == ExpressionStatus::Empty) return Fail(ExpressionStatus::BadSyntax);
        if (!right.ok()) return right;
        left = Checked(op == '+' ? left.value + right.value : left.value - right.value);
        if (!left.ok()) return left;
    }
    return left;
}

ExpressionResult ExpressionReader::Product(int depth) {
    ExpressionResult left = Unary(depth);
    if (!left.ok()) return left;
    // In AD modifiers 2X3 stops at the X and gives 2, then 3; in a macro body it gives 6.
    while (!AtEnd() && (text_[pos_] == '/' || IsMultiply(text_[pos_]))) {
        const char op = text_[pos_++];
        ExpressionResult right = Unary(depth);
        if (right.status == ExpressionStatus::Empty) return Fail(ExpressionStatus::BadSyntax);
        if (!right.ok()) return right;
        left = Checked(op == '/' ? left.value / right.value : left.value * right.value);
        if (!left.ok()) return left;
    }
    return left;
}

ExpressionResult ExpressionReader::Unary(int depth) {
    // Signs are counted, not recursed into, so a long run of them costs nothing.
    bool negative = false;
    bool sign = false;
    while (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        if (text_[pos_] == '-') negative = !negative;
        sign = true;
        ++pos_;
    }
    ExpressionResult operand = Operand(depth);
    if (operand.status == ExpressionStatus::Empty && sign) return Fail(ExpressionStatus::BadSyntax);
    if (operand.ok() && negative) operand.value = -operand.value;
    return operand;
}

ExpressionResult ExpressionReader::Operand(int depth) {
    const char c = Peek();
    if (c == '(') {
        // Bounds the recursion: 64 nested parentheses are accepted, the 65th is refused.
        if (depth >= kMaxNesting) return Fail(ExpressionStatus::BadSyntax);
        ++pos_;
        ExpressionResult inner = Sum(depth + 1);
        if (inner.status == ExpressionStatus::Empty) return Fail(ExpressionStatus::BadSyntax);
        if (!inner.ok()) return inner;
        if (Peek() != ')') return Fail(ExpressionStatus::BadSyntax);
        ++pos_;
        return inner;
    }
    if (c == '$') {
        int index = 0;
        if (!ReadVariableIndex(&index)) return Fail(ExpressionStatus::BadVariable);
        return Checked(gMacroVariables[index]);
    }
    if (IsDigit(c) || c == '.') {
        const std::size_t start = pos_;
        std::size_t digits = 0;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_, ++digits;
        if (!AtEnd() && text_[pos_] == '.') {
            ++pos_;
            while (!AtEnd() && IsDigit(text_[pos_])) ++pos_, ++digits;
        }
        if (digits == 0) return Fail(ExpressionStatus::BadSyntax);
        double v = 0.0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
        // from_chars reports too large and too small alike. A fraction too tiny for a double
        // becomes 0, while hundreds of digits before the point fall through to BadNumber.
        if (ec == std::errc::result_out_of_range && ptr == last && IsFraction(first, last)) {
            return {ExpressionStatus::Value, 0.0};
        }
        if (ec != std::errc() || ptr != last) return Fail(ExpressionStatus::BadNumber);
        return Checked(v);
    }
    return Fail(ExpressionStatus::Empty);
}

}  // namespace formats
