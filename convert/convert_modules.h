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
// Adds an installer that InstallConvertHooks runs after its own: the way the
// library's later parts, linked beside the engine, set the hooks they serve.
// Safe to call during static initialisation.
bool AddHookInstaller(void (*install)());

}  // namespace convert
