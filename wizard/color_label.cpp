#include "wizard/color_label.h"

#include "platform/ui/backend.h"

namespace wizard {

namespace {

constexpr int kBlinkTimer = 1;

}  // namespace

// The window that receives the blink timer's ticks.
class CColorLabel::Ticker : public ui::Window {
  public:
    explicit Ticker(CColorLabel& owner)
        : ui::Window(ui::WindowKind::Window, 0, nullptr), owner_(owner) {}
    void OnTimer(int timerId) override {
        if (timerId == kBlinkTimer) owner_.OnBlinkTimer();
    }

  private:
    CColorLabel& owner_;
};

CColorLabel::CColorLabel() : ticker_(std::make_unique<Ticker>(*this)) {}

CColorLabel::~CColorLabel() {
    StopTimer();
    if (ui::HasBackend()) ui::GetBackend().ForgetWindow(*ticker_);
}

void CColorLabel::Attach(ui::Static* label) {
    label_ = label;
    Show();
}

void CColorLabel::Detach() {
    StopTimer();
    label_ = nullptr;
}

int CColorLabel::BlinkPeriod(int speed) {
    switch (speed) {
        case 0:
            return 2000;
        case 1:
            return 1000;
        case 2:
            return 500;
        default:
            return speed;
    }
}

void CColorLabel::SetTextColor(Colour colour) {
    textColor_ = colour;
    Show();
}

void CColorLabel::SetBkColor(Colour colour) {
    backColor_ = colour;
    Show();
}

void CColorLabel::SetBlinkTextColors(Colour first, Colour second) {
    textBlinkColors_[0] = first;
    textBlinkColors_[1] = second;
    Show();
}

void CColorLabel::SetBlinkBkColors(Colour first, Colour second) {
    backBlinkColors_[0] = first;
    backBlinkColors_[1] = second;
    Show();
}

void CColorLabel::StopTimer() {
    if (!timing_) return;
    timing_ = false;
    if (ui::HasBackend()) ui::GetBackend().KillTimer(*ticker_, kBlinkTimer);
}

void CColorLabel::StartBlink(int& mode, int& state, int newMode, int speed) {
    StopTimer();
    state = 0;
    mode = newMode;
    if (mode == 1) period_ = BlinkPeriod(speed);
    // Text and background share the timer: stopping one keeps the other
    // blinking at its period.
    if ((textBlinkMode_ == 1 || backBlinkMode_ == 1) && period_ > 0) {
        ui::GetBackend().SetTimer(*ticker_, kBlinkTimer, period_);
        timing_ = true;
    }
    Show();
}

void CColorLabel::StartTextBlink(int mode, int speed) {
    StartBlink(textBlinkMode_, textBlinkState_, mode, speed);
}

void CColorLabel::StartBkBlink(int mode, int speed) {
    StartBlink(backBlinkMode_, backBlinkState_, mode, speed);
}

void CColorLabel::SetNotify(ui::Window* window, int message) {
    notifyWindow_ = window;
    notifyMessage_ = message;
}

CColorLabel::Colour CColorLabel::ShownTextColor() const {
    return textBlinkMode_ == 1 ? textBlinkColors_[textBlinkState_] : textColor_;
}

CColorLabel::Colour CColorLabel::ShownBkColor() const {
    return backBlinkMode_ == 1 ? backBlinkColors_[backBlinkState_] : backColor_;
}

void CColorLabel::OnBlinkTimer() {
    const bool text = textBlinkMode_ == 1;
    const bool back = backBlinkMode_ == 1;
    if (!text && !back) return;
    if (text) textBlinkState_ ^= 1;
    if (back) backBlinkState_ ^= 1;
    Show();
    if (notifyWindow_ != nullptr &&
        ((text && textBlinkState_ == 1) || (back && backBlinkState_ == 1)))
        ui::GetBackend().PostCommand(notifyWindow_, notifyMessage_);
}

void CColorLabel::Show() {
    if (label_ == nullptr) return;
    label_->SetTextColour(ShownTextColor());
    label_->SetFill(ShownBkColor());
}

}  // namespace wizard
