// Parsers of one-line aperture reports that tell the shape by a letter, a
// number code or a fixed word of the line rather than by a keyword table.
#pragma once

namespace convert {

void ParseCAD3D();
void ParseHPGerb();
void ParseIvex();
void ParseTAP();
void ParseApSource14();
void ParseApSource21();
void ParseApSource22();
void ParseApSource26();
void ParseApSource29();
void ParseApSource32();
void ParseApSource34();

}  // namespace convert
