#pragma once
// Every engine module back to its initial state, for the fixtures of the
// suites that run engine code: options, units, messages, work and shell state,
// view and geometry, the job (database, banks, layers, step-and-repeat, undo),
// the aperture and tool tables with their services, and the fill, polygon and
// path modules. The hooks the staging banks and the apply walker install for
// themselves are installed again; the D code ranges' keyword lookup goes back
// to its default; other hooks are left as they are.

namespace testsupport {

void ResetEngineModules();

}  // namespace testsupport
