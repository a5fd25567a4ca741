/* Gerber files to a PNG through gerbv's library, as `gerbv -x png -w WxH`
 * renders them (the picture scaled to show every layer), for the picture
 * sizes gerbv's command line refuses. The comparison script builds it.
 *
 *   gerbv_png WIDTH HEIGHT OUT.png FILE...
 */
#include <gerbv.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: gerbv_png WIDTH HEIGHT OUT.png FILE...\n");
        return 2;
    }
    const int width = atoi(argv[1]);
    const int height = atoi(argv[2]);
    if (width <= 0 || height <= 0) {
        fprintf(stderr, "gerbv_png: bad size %sx%s\n", argv[1], argv[2]);
        return 2;
    }
    gerbv_project_t* project = gerbv_create_project();
    for (int i = 4; i < argc; ++i) gerbv_open_layer_from_filename(project, argv[i]);
    if (project->last_loaded < 0) {
        fprintf(stderr, "gerbv_png: no layer could be read\n");
        return 1;
    }
    gerbv_export_png_file_from_project_autoscaled(project, width, height, argv[3]);
    gerbv_destroy_project(project);
    return 0;
}
