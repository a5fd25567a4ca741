/*
 * Gives the dialogs their strings by number, the cleaned pieces of a report line, and the file
 * chooser, whose path changes only when a file was chosen.
 */
#include "wizard/library_dialog_helpers.h"

#include "platform/ui/backend.h"
#include "platform/ui/resources.h"
#include "wizard/library_resources.h"

namespace wizard {

std::string LibraryString(int number) { return ui::LoadString(LibraryResource(number)); }

// There is always at least one piece, and a carriage return at the end adds an empty one: "a", CR,
// "b", CR, LF gives "a", "b" and "".
std::vector<std::string> LinePieces(const std::string& line) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = line.find('\r', start);
        std::string piece = line.substr(start, cr == std::string::npos ? cr : cr - start);
        std::erase_if(piece, [](char c) { return c == '\n' || c == '\r' || c == 26; });
        pieces.push_back(std::move(piece));
        if (cr == std::string::npos) return pieces;
        start = cr + 1;
    }
}

bool ChooseOpenFile(std::string& path, const std::string& title) {
    ui::FileChooserRequest request;
    request.title = title;
    request.fileName = path;
    const ui::FileChooserResult result = ui::GetBackend().ChooseFiles(request);
    if (!result.ok || result.paths.empty()) return false;
    path = result.paths.front();
    return true;
}

}  // namespace wizard
