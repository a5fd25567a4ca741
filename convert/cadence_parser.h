// Cadence aperture reports (source type 4): the header rules and the parser
// of their aperture lines.
#pragma once

namespace convert {

struct HeaderPass;

bool CadenceHeaderRules(HeaderPass& pass);
void ParseCadence();

}  // namespace convert
