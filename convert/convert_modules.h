// The one reset of every module of the conversion library, for tests and for
// a fresh start; hooks are left as they are. Beside it, the installation of
// the hooks whose callees the library itself holds.
#pragma once

namespace convert {

void ResetConvertModules();
// Sets the hooks the conversion engine calls into its own later parts (the
// type guesses), leaving any that is set already; the exports run it once
// before their first work.
void InstallConvertHooks();

}  // namespace convert
