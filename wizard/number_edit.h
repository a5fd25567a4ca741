// An edit field whose text always reads as one decimal number within a range.
#pragma once

#include <limits>
#include <string>

#include "platform/ui/controls.h"

namespace wizard {

class CNumberEdit : public ui::Edit {
  public:
    // Answers of ValidateText.
    static constexpr int kValid = 0;
    static constexpr int kOutOfRange = 1;
    static constexpr int kNotANumber = 2;

    CNumberEdit(int id, ui::Window* parent) : ui::Edit(id, parent) {}
    virtual ~CNumberEdit() = default;

    virtual void GetRange(float* maximumOut, float* minimumOut) const;
    virtual void SetRange(float maximum, float minimum);
    virtual int GetShowMessages() const { return showMessages; }
    virtual void SetShowMessages(int show) { showMessages = show; }
    // The text as one number and nothing after it: kValid, kOutOfRange when
    // outside the range, kNotANumber otherwise (the empty text included). A
    // refusal shows its message when showMessages is set.
    virtual int ValidateText(const char* text);
    virtual int Validate() { return ValidateText(GetText().c_str()); }
    virtual void SetValue(float value);
    // 0 when the text is not a valid number.
    virtual float GetValue();

    int showMessages = 0;
    float step = 1.0f;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
};

}  // namespace wizard
