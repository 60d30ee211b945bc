// Stand-ins for the system's screen saver password providers, built twice:
// as MPR.DLL (PwdChangePasswordA only, with DALVANE_STANDIN_MPR) and as
// PASSWORD.CPL (VerifyScreenSavePwd only). Each lacks the other's function,
// so each also stands in for a provider without the function asked for.
// Each call appends a line to C:\standin.log; VerifyScreenSavePwd answers
// with the first character of C:\standin-answer.txt ('1' yes, else no).
// Like a real provider, VerifyScreenSavePwd first asks in a modal dialog,
// "Screen Saver Password", centred by the system on its owner's monitor and
// closed by its OK button (id 1); it logs "prompt L T R B", its place on the
// screen, as it closes.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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

#ifndef DALVANE_STANDIN_MPR
// A dialog template in memory: the header, then each item on a 4-byte
// boundary, all texts UTF-16.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short width, short height, const wchar_t* title, int items) {
    Put(style);
    Put(DWORD{0});
    Put(static_cast<WORD>(items));
    for (short value : {short{0}, short{0}, width, height}) Put(value);
    Put(WORD{0});  // no menu
    Put(WORD{0});  // the standard dialog class
    PutText(title);
    Put(WORD{8});  // DS_SETFONT: point size and face
    PutText(L"MS Shell Dlg");
  }
  void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD classAtom, const wchar_t* text) {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
    Put(style | WS_CHILD | WS_VISIBLE);
    Put(DWORD{0});
    for (short value : {x, y, width, height}) Put(value);
    Put(id);
    Put(WORD{0xFFFF});
    Put(classAtom);
    PutText(text);
    Put(WORD{0});  // no creation data
  }
  const DLGTEMPLATE* Get() {
    // DialogBoxIndirect wants the template DWORD-aligned.
    m_aligned.assign((m_bytes.size() + 3) / 4, 0);
    std::memcpy(m_aligned.data(), m_bytes.data(), m_bytes.size());
    return reinterpret_cast<const DLGTEMPLATE*>(m_aligned.data());
  }

 private:
  template <typename T>
  void Put(T value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof value);
  }
  void PutText(const wchar_t* text) {
    do Put(static_cast<WORD>(*text)); while (*text++ != L'\0');
  }
  std::vector<unsigned char> m_bytes;
  std::vector<DWORD> m_aligned;
};

INT_PTR CALLBACK PromptProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // Where it was while it asked, whoever moved it after it was made.
    RECT box;
    GetWindowRect(dialog, &box);
    char line[96];
    std::snprintf(line, sizeof line, "prompt %ld %ld %ld %ld", box.left, box.top, box.right, box.bottom);
    Record(line);
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

void Prompt(HWND owner) {
  constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
  DialogTemplate prompt(DS_CENTER | DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 180, 62,
                        L"Screen Saver Password", 3);
  prompt.Item(SS_LEFT, 8, 8, 164, 10, 0xFFFF, kStatic, L"Type your screen saver password:");
  prompt.Item(ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 22, 164, 12, 100, kEdit, L"");
  prompt.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 122, 42, 50, 14, IDOK, kButton, L"OK");
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), prompt.Get(), owner, PromptProcedure, 0);
}
#endif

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
  Prompt(owner);
  const bool yes = ScriptedAnswer();
  char line[128];
  std::snprintf(line, sizeof line, "verify %s %s", owner != nullptr && IsWindow(owner) ? "window" : "no-window",
                yes ? "yes" : "no");
  Record(line);
  return yes ? TRUE : FALSE;
}
#endif

}  // extern "C"
