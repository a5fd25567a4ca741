/*
 * Finds the corpus's Gerber files and reads them by paths relative to the corpus folder. The list
 * joins the manifests' Gerber layers with the .gbr files below gerbers, and its entries can be
 * passed straight to ReadCorpusFile.
 */
#include "tests/formats/corpus_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

namespace corpustest {

namespace fs = std::filesystem;

fs::path CorpusFolder() { return fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards"; }

bool HasCorpus() {
    // The error_code overload gives false for an absent folder instead of throwing.
    std::error_code ec;
    return fs::is_directory(CorpusFolder(), ec);
}

std::string ReadCorpusFile(const std::string& relative) {
    std::ifstream in(CorpusFolder() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> CorpusGerberFiles() {
    std::vector<std::string> files;
    if (!HasCorpus()) return files;
    std::error_code ec;
    const fs::path corpus = CorpusFolder();
    // [^}] keeps a match within one manifest object, so a name pairs with the format that follows
    // it there.
    const std::regex layer(R"re("name"\s*:\s*"([^"]+)"[^}]*?"format"\s*:\s*"([^"]+)")re");
    for (const auto& board : fs::directory_iterator(corpus / "boards", ec)) {
        const std::string manifest = ReadCorpusFile(
            (fs::path("boards") / board.path().filename() / "manifest.json").string());
        for (std::sregex_iterator it(manifest.begin(), manifest.end(), layer), end; it != end;
             ++it) {
            if ((*it)[2] == "gerber")
                files.push_back(
                    (fs::path("boards") / board.path().filename() / (*it)[1].str()).string());
        }
    }
    for (const auto& item : fs::recursive_directory_iterator(corpus / "gerbers", ec)) {
        if (item.is_regular_file() && item.path().extension() == ".gbr")
            files.push_back(fs::relative(item.path(), corpus).string());
    }
    // Directory iteration has no fixed order; sorting keeps the test parameters in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace corpustest
