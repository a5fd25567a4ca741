#pragma once
// The Gerber files of the public boards: the layers that the boards' manifests
// name as Gerber and every .gbr file of the feature folders (drill files left
// out), relative to the corpus folder. Empty when the corpus is absent.
#include <filesystem>
#include <string>
#include <vector>

namespace corpustest {

std::filesystem::path CorpusFolder();
bool HasCorpus();
std::vector<std::string> CorpusGerberFiles();
std::string ReadCorpusFile(const std::string& relative);

}  // namespace corpustest
