// Stand-ins for the system's screen saver password providers, built twice:
// as MPR.DLL (PwdChangePasswordA only, with DALVANE_STANDIN_MPR) and as
// PASSWORD.CPL (VerifyScreenSavePwd only). Each lacks the other's function,
// so each also stands in for a provider without the function asked for.
// Each call appends a line to C:\standin.log; VerifyScreenSavePwd answers
// with the first character of C:\standin-answer.txt ('1' yes, else no).
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

void Record(const char* line) {
  if (std::FILE* log = std::fopen("C:\\standin.log", "a")) {
    std::fputs(line, log);
    std::fputc('\n', log);
    std::fclose(log);
  }
}

[[maybe_unused]] bool ScriptedAnswer() {
  std::FILE* answer = std::fopen("C:\\standin-answer.txt", "r");
  if (answer == nullptr) return false;
  const int first = std::fgetc(answer);
  std::fclose(answer);
  return first == '1';
}

}  // namespace

extern "C" {

#ifdef DALVANE_STANDIN_MPR
__declspec(dllexport) DWORD WINAPI PwdChangePasswordA(LPCSTR key, HWND owner, DWORD reserved1, LPVOID reserved2) {
  char line[256];
  std::snprintf(line, sizeof line, "change %s %lld %lu %p", key,
                static_cast<long long>(reinterpret_cast<std::intptr_t>(owner)), reserved1, reserved2);
  Record(line);
  return 0;
}
#else
__declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND owner) {
  const bool yes = ScriptedAnswer();
  char line[128];
  std::snprintf(line, sizeof line, "verify %s %s", owner != nullptr && IsWindow(owner) ? "window" : "no-window",
                yes ? "yes" : "no");
  Record(line);
  return yes ? TRUE : FALSE;
}
#endif

}  // extern "C"
