#include "platform/headless/script.h"

#include <cctype>

#include "platform/core/numbers.h"

namespace headless {

ControlRef ParseControlRef(const std::string& text) {
    struct Named {
        const char* name;
        int id;
    };
    static constexpr Named kNamed[] = {
        {"ok", ui::IDOK},         {"cancel", ui::IDCANCEL},   {"yes", ui::IDYES},
        {"no", ui::IDNO},         {"IDOK", ui::IDOK},         {"IDCANCEL", ui::IDCANCEL},
        {"IDYES", ui::IDYES},     {"IDNO", ui::IDNO},         {"IDRETRY", ui::IDRETRY},
        {"IDABORT", ui::IDABORT}, {"IDIGNORE", ui::IDIGNORE}, {"IDCLOSE", ui::IDCLOSE},
    };
    for (const Named& named : kNamed) {
        if (text == named.name) return ControlRef{named.id, ""};
    }
    std::int32_t id = 0;
    if (platform::ParseInt(text, id) && id > 0) return ControlRef{id, ""};
    return ControlRef{0, text};
}

void Script::SetKeyDown(ui::Key key, bool down) {
    if (down) {
        keysDown_.insert(key);
    } else {
        keysDown_.erase(key);
    }
}

ui::KeyEvent Script::TakeKey() {
    ui::KeyEvent event = keys_.front();
    keys_.pop_front();
    return event;
}

int Script::Unused() const {
    return static_cast<int>(dialogs_.size() + boxes_.size() + files_.size() + folders_.size() +
                            colours_.size() + popups_.size());
}

void Script::Clear() {
    dialogs_.clear();
    boxes_.clear();
    files_.clear();
    folders_.clear();
    colours_.clear();
    popups_.clear();
    keys_.clear();
    keysDown_.clear();
}

}  // namespace headless
