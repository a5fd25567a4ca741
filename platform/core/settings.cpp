/*
 * Keeps typed settings in text files and reads those files afresh on every call, with no copy held
 * between calls. A read loads the stores for its root and takes the first match, which lets
 * per-user machine values override the system-wide ones. A write loads the per-user file, changes
 * the store in memory and writes the whole file back. Key paths go through NormalKey before they
 * are compared or stored, and names are matched by SameName, so spelling variants reach the same
 * entry.
 */
#include "platform/core/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <variant>

#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"

namespace platform {

namespace {

constexpr const char* kFolderName = "Quorvin";
constexpr const char* kUserFileName = "current-user.settings";
constexpr const char* kMachineFileName = "local-machine.settings";

using Value = std::variant<std::string, std::int32_t, std::vector<std::uint8_t>>;

struct NamedValue {
    std::string name;
    Value value;
};

// Keys form a flat list, not a tree: "A" and "A\B" are separate entries, and creating the second
// does not create the first. The path is kept in NormalKey form, in the case it was first written
// with.
struct Key {
    std::string path;
    std::vector<NamedValue> values;
};

using Store = std::vector<Key>;

// ---- Names ---------------------------------------------------------------------------

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Folds only A to Z, independent of the locale; bytes outside ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The key path with empty parts dropped ("\A\\B\" is "A\B").
std::string NormalKey(std::string_view key) {
    std::string out;
    std::size_t pos = 0;
    // Runs once more when pos equals the size, which is harmless because that part is empty. For
    // "\A\\B\" the parts start at 0, 1, 3, 4 and 6, and only those at 1 and 4 hold text, which
    // gives "A\B".
    while (pos <= key.size()) {
        std::size_t end = key.find('\\', pos);
        if (end == std::string_view::npos) end = key.size();
        if (end > pos) {
            if (!out.empty()) out += '\\';
            out += key.substr(pos, end - pos);
        }
        pos = end + 1;
    }
    return out;
}

// True when key is path or one of its subkeys.
bool IsKeyOrSubkey(std::string_view key, std::string_view path) {
    if (key.size() < path.size() || !SameName(key.substr(0, path.size()), path)) return false;
    // The character after the prefix must be a separator, so "A\BC" is not taken for a subkey of
    // "A\B". An empty path matches every key.
    return key.size() == path.size() || path.empty() || key[path.size()] == '\\';
}

// ---- Files ------------------------------------------------------------------------------

std::string Encode(std::string_view text, std::string_view alsoEscaped) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // As a signed char, a byte from 0x80 up would be negative, count as a control character
        // and index kHex out of range. Unsigned, such bytes pass through unchanged, which keeps
        // UTF-8 text readable.
        const auto c = static_cast<unsigned char>(ch);
        // '%' itself has to be escaped or Decode could not tell it from an escape. Line breaks are
        // escaped as control characters, so a value never spreads over two lines: a newline
        // becomes "%0A".
        if (c < 0x20 || c == 0x7F || c == '%' || alsoEscaped.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Encode. One malformed escape rejects the whole text, and Load then skips that line
// instead of keeping half a value.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the '%': "%41" gives "A", while "%4" is refused before anything
        // past the end is read.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Steps over the two digits; the loop's own increment steps over the '%'.
        i += 2;
    }
    return out;
}

// "0AFF" gives the bytes 10 and 255. Empty text is valid and gives an empty array, but an odd
// number of digits is refused.
std::optional<std::vector<std::uint8_t>> DecodeHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

// The letter before the colon picks the type: "i:42" is the integer 42 and "s:42" the text. An
// unknown letter gives nothing.
std::optional<Value> ParseValue(std::string_view data) {
    if (data.size() < 2 || data[1] != ':') return std::nullopt;
    const std::string_view body = data.substr(2);
    switch (data[0]) {
        case 's':
            if (auto text = Decode(body)) return Value(std::move(*text));
            return std::nullopt;
        case 'i': {
            std::int32_t number = 0;
            if (ParseInt(body, number)) return Value(number);
            return std::nullopt;
        }
        case 'b':
            if (auto bytes = DecodeHex(body)) return Value(std::move(*bytes));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The pointer leads into the store and holds only until a key is added or removed.
Key* FindKey(Store& store, std::string_view path) {
    for (Key& key : store) {
        if (SameName(key.path, path)) return &key;
    }
    return nullptr;
}

// A new key takes the path exactly as given, so callers pass it through NormalKey first. Adding
// one can move the whole list and invalidate earlier Key pointers.
Key& KeyFor(Store& store, const std::string& path) {
    if (Key* key = FindKey(store, path)) return *key;
    store.push_back(Key{path, {}});
    return store.back();
}

NamedValue* FindValue(Key& key, std::string_view name) {
    for (NamedValue& value : key.values) {
        if (SameName(value.name, name)) return &value;
    }
    return nullptr;
}

void SetValue(Key& key, std::string_view name, Value value) {
    if (NamedValue* existing = FindValue(key, name)) {
        // The name keeps its first spelling; the new value may be of another type than the old
        // one.
        existing->value = std::move(value);
    } else {
        key.values.push_back(NamedValue{std::string(name), std::move(value)});
    }
}

Store Load(const std::string& path) {
    Store store;
    TextFile file;
    // A file that cannot be opened reads as an empty store, which is how the first write on a new
    // account starts.
    if (!file.Open(path, "rt")) return store;
    Key* current = nullptr;
    std::string line;
    while (file.ReadLine(line)) {
        // Accepts files saved with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Cleared before the heading is checked, so the values below a malformed heading are
            // skipped and do not land in the key before it.
            current = nullptr;
            // Also catches a lone "[", whose last character is the bracket itself; past this point
            // the line has at least two characters and size() - 2 cannot wrap.
            if (line.back() != ']') continue;
            const auto key = Decode(std::string_view(line).substr(1, line.size() - 2));
            // A heading that occurs twice continues the same key. Only this call adds keys, and it
            // sets current anew, so the pointer stays valid for the value lines that follow.
            if (key) current = &KeyFor(store, NormalKey(*key));
            continue;
        }
        // The first '=' ends the name. Encode writes one inside a name as "%3D", so those in the
        // data need no escape.
        const std::size_t equals = line.find('=');
        if (!current || equals == std::string::npos) continue;
        const auto name = Decode(std::string_view(line).substr(0, equals));
        auto value = ParseValue(std::string_view(line).substr(equals + 1));
        // When a name is repeated under a key, the last line wins.
        if (name && value) SetValue(*current, *name, std::move(*value));
    }
    return store;
}

std::string ValueText(const Value& value) {
    static const char kHex[] = "0123456789ABCDEF";
    if (const auto* text = std::get_if<std::string>(&value)) return "s:" + Encode(*text, "");
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return "i:" + std::to_string(*number);
    // Two capital digits a byte, as DecodeHex expects: 10 and 255 become "b:0AFF".
    std::string out = "b:";
    for (const std::uint8_t byte : std::get<std::vector<std::uint8_t>>(value)) {
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

// Writes what the store holds and no more, so comments and lines that Load skipped are gone from
// the file after the next save.
bool Save(const std::string& path, const Store& store) {
    if (!CreateFolders(FolderOf(path))) return false;
    ReplaceFile file;
    if (!file.Open(path, "wb")) return false;
    file.Write("# Quorvin settings\n");
    for (const Key& key : store) {
        file.Write("\n[" + Encode(key.path, "]") + "]\n");
        for (const NamedValue& value : key.values) {
            // A name starting with '[' or '#' would be read back as a heading or a comment, and
            // '=' would cut it short, hence the extra escapes.
            file.Write(Encode(value.name, "=[#") + "=" + ValueText(value.value) + "\n");
        }
    }
    return file.Commit();
}

// ---- Where the files are -------------------------------------------------------------

std::string EnvironmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    // A relative path is treated as if the variable were not set, so the folder never depends on
    // the current directory.
    return (value && value[0] == '/') ? std::string(value) : std::string();
}

std::string UserFile(SettingsRoot root) {
    return JoinPath(UserSettingsFolder(),
                    root == SettingsRoot::LocalMachine ? kMachineFileName : kUserFileName);
}

std::string SystemMachineFile() {
    std::string folder = "/etc/xdg";
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && dirs[0] == '/') {
        const std::string_view list(dirs);
        // Only the first folder of the list counts: "/a:/b" gives "/a". Without a colon substr
        // takes the whole list.
        folder = std::string(list.substr(0, list.find(':')));
    }
    return JoinPath(JoinPath(folder, kFolderName), kMachineFileName);
}

// The stores a read looks in, the one that wins first.
std::vector<Store> ReadStores(SettingsRoot root) {
    std::vector<Store> stores;
    stores.push_back(Load(UserFile(root)));
    if (root == SettingsRoot::LocalMachine) stores.push_back(Load(SystemMachineFile()));
    return stores;
}

std::optional<Value> Lookup(SettingsRoot root, std::string_view key, std::string_view name) {
    const std::string path = NormalKey(key);
    for (Store& store : ReadStores(root)) {
        if (Key* found = FindKey(store, path)) {
            // A key that lacks the value does not end the search; the next store is still tried.
            if (NamedValue* value = FindValue(*found, name)) return value->value;
        }
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> LookupAs(SettingsRoot root, std::string_view key, std::string_view name) {
    std::optional<Value> value = Lookup(root, key, name);
    if (!value) return std::nullopt;
    // Lookup has already settled on one store, so a per-user value of the wrong type hides a
    // system-wide one of the right type and the result is nothing.
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    return std::nullopt;
}

bool WriteValue(SettingsRoot root, std::string_view key, std::string_view name, Value value) {
    // For both roots this is a file in the user's folder; the system-wide file is never written.
    const std::string file = UserFile(root);
    Store store = Load(file);
    SetValue(KeyFor(store, NormalKey(key)), name, std::move(value));
    return Save(file, store);
}

}  // namespace

std::string UserSettingsFolder() {
    std::string base = EnvironmentPath("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = EnvironmentPath("HOME");
        if (home.empty()) {
            // Without a usable HOME the account's entry in the user database gives the home
            // folder, and /tmp is the last resort.
            const passwd* user = ::getpwuid(::getuid());
            home = (user && user->pw_dir) ? user->pw_dir : "/tmp";
        }
        base = JoinPath(home, ".config");
    }
    return JoinPath(base, kFolderName);
}

std::optional<std::string> GetSettingString(SettingsRoot root, std::string_view key,
                                            std::string_view name) {
    return LookupAs<std::string>(root, key, name);
}

std::optional<std::int32_t> GetSettingInt(SettingsRoot root, std::string_view key,
                                          std::string_view name) {
    return LookupAs<std::int32_t>(root, key, name);
}

std::optional<std::vector<std::uint8_t>> GetSettingBinary(SettingsRoot root, std::string_view key,
                                                          std::string_view name) {
    return LookupAs<std::vector<std::uint8_t>>(root, key, name);
}

bool SettingExists(SettingsRoot root, std::string_view key, std::string_view name) {
    return Lookup(root, key, name).has_value();
}

// A key counts even when it holds no values, unlike in SettingExists.
bool SettingsKeyExists(SettingsRoot root, std::string_view key) {
    const std::string path = NormalKey(key);
    for (Store& store : ReadStores(root)) {
        if (FindKey(store, path)) return true;
    }
    return false;
}

bool SetSettingString(SettingsRoot root, std::string_view key, std::string_view name,
                      std::string_view value) {
    // The string is built explicitly because a string_view does not convert to the variant's
    // string by itself.
    return WriteValue(root, key, name, Value(std::string(value)));
}

bool SetSettingInt(SettingsRoot root, std::string_view key, std::string_view name,
                   std::int32_t value) {
    return WriteValue(root, key, name, Value(value));
}

bool SetSettingBinary(SettingsRoot root, std::string_view key, std::string_view name,
                      const std::vector<std::uint8_t>& value) {
    return WriteValue(root, key, name, Value(value));
}

bool CreateSettingsKey(SettingsRoot root, std::string_view key) {
    const std::string file = UserFile(root);
    Store store = Load(file);
    const std::string path = NormalKey(key);
    if (FindKey(store, path)) return true;
    KeyFor(store, path);
    return Save(file, store);
}

// Works on the per-user file only, so after a machine value is removed a system-wide one of the
// same name shows through again. The key stays, even when its last value goes.
bool DeleteSetting(SettingsRoot root, std::string_view key, std::string_view name) {
    const std::string file = UserFile(root);
    Store store = Load(file);
    Key* found = FindKey(store, NormalKey(key));
    if (!found) return false;
    auto& values = found->values;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (SameName(it->name, name)) {
            // The erase invalidates the iterator, so the loop is left at once; SetValue keeps
            // names unique, so there is no second match to look for.
            values.erase(it);
            return Save(file, store);
        }
    }
    return false;
}

bool DeleteSettingsKey(SettingsRoot root, std::string_view key) {
    const std::string file = UserFile(root);
    Store store = Load(file);
    const std::string path = NormalKey(key);
    // An empty path would match every key in IsKeyOrSubkey and empty the whole file.
    if (path.empty()) return false;
    const auto before = store.size();
    std::erase_if(store, [&](const Key& k) { return IsKeyOrSubkey(k.path, path); });
    // Nothing matched, so the file is left unwritten.
    if (store.size() == before) return false;
    return Save(file, store);
}

}  // namespace platform
