// Checks the resource files and writes the list of their ids:
//     resource-ids RESOURCES_FOLDER OUT_FILE
// Every parse error is printed as file:line: message and fails the run.
#include <cstdio>
#include <fstream>

#include "platform/ui/resources.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resource-ids RESOURCES_FOLDER OUT_FILE\n");
        return 2;
    }
    const ui::ResourceModel model = ui::LoadResources(argv[1]);
    for (const ui::ResourceError& error : model.errors) {
        std::fprintf(stderr, "%s/%s\n", argv[1], error.Text().c_str());
    }
    if (!model.errors.empty()) return 1;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << ui::FormatResourceIds(model);
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
