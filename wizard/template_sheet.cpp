#include "wizard/template_sheet.h"

#include "convert/library_messages.h"
#include "platform/core/text_file.h"

namespace wizard {

int SampleLineWidth(const std::string& line) {
    long long width = static_cast<long long>(line.size());
    long long column = 0;
    for (const char c : line) {
        if (c == '\t') {
            const long long stop = 8 - column % 8;
            width += stop;
            column += stop;
        } else {
            ++column;
        }
    }
    return width > INT32_MAX ? INT32_MAX : static_cast<int>(width);
}

bool CTmplSheet::LoadSourceLines(int* countOut) {
    platform::TextFile file;
    if (!file.Open(sourcePath, "r")) {
        convert::ShowLibraryMessage(convert::MessageStyle::Information,
                                    "Could not open " + sourcePath + ".");
        return false;
    }
    *countOut = 0;
    std::string line;
    while (file.ReadLine(line)) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t cr = line.find('\r', start);
            std::string piece = line.substr(start, cr == std::string::npos ? cr : cr - start);
            std::erase_if(piece, [](char c) { return c == '\n' || c == '\r' || c == 26; });
            maxLineWidth = std::max(maxLineWidth, SampleLineWidth(piece));
            lines.push_back(std::move(piece));
            ++*countOut;
            if (cr == std::string::npos) break;
            start = cr + 1;
        }
    }
    return true;
}

}  // namespace wizard
