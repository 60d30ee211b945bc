/*
 * Keeps one decoder process alive between pictures and carries each picture to it and back.
 * Prepare lays the file in a new section, sends a question down one pipe and polls the other for
 * the answer, then copies the frame out of the section. Start builds the pipes, the job and the
 * process, and fills the handle members only once everything has worked; Stop empties them again,
 * so Start has to follow a Stop or a fresh object. Any exchange without a valid answer ends in
 * Stop, and the next Prepare finds no process and starts one.
 */
#include "saver/win32/DecoderProcessWin32.h"

#include <sddl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "saver/core/library/DecodeExchange.h"

namespace dalvane::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for the answer looks at the cancel flag and the process.
constexpr DWORD kPollMs = 20;
constexpr wchar_t kDecoderName[] = L"dalvane-decoder.exe";

// What goes over the decoder's standard input: the question and the
// section, as the decoder's own handle to it.
struct Message {
  core::DecodeQuestion question;
  // The handle's value in 64 bits, so the field's width does not depend on the pointer size.
  std::uint64_t section = 0;
};

// Owns one kernel handle. Null and INVALID_HANDLE_VALUE both count as empty, since Win32 calls
// report failure with either.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
  ~Handle() {
    if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return m_handle; }
  // For calls that fill in a handle. What was held is overwritten without being closed, so use it
  // only on an empty Handle.
  HANDLE* Out() { return &m_handle; }
  HANDLE Release() { return std::exchange(m_handle, nullptr); }

 private:
  HANDLE m_handle;
};

bool Exists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The process's own token at low integrity: a process of it cannot write
// the user's files or send input to the user's windows.
Handle LowIntegrityToken() {
  Handle own, low;
  // TOKEN_ADJUST_DEFAULT is what lets the integrity level be set on the copy, and
  // TOKEN_ASSIGN_PRIMARY lets a process be created with it. Asking for access 0 in the duplication
  // gives the copy the same rights.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT,
                        own.Out()) ||
      !DuplicateTokenEx(own.Get(), 0, nullptr, SecurityImpersonation, TokenPrimary, low.Out())) {
    return Handle();
  }
  PSID sid = nullptr;
  if (!ConvertStringSidToSidW(L"S-1-16-4096", &sid)) return Handle();
  TOKEN_MANDATORY_LABEL label{};
  label.Label.Attributes = SE_GROUP_INTEGRITY;
  label.Label.Sid = sid;
  const bool set = SetTokenInformation(low.Get(), TokenIntegrityLevel, &label,
                                       sizeof label + GetLengthSid(sid)) != FALSE;
  // The system allocated the SID. It can go now, because the token has taken its own copy of the
  // label.
  LocalFree(sid);
  return set ? Handle(low.Release()) : Handle();
}

// A short write counts as a failure, so a question is either sent whole or the decoder is given
// up.
bool WriteAll(HANDLE to, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(to, data, size, &written, nullptr) != FALSE && written == size;
}

}  // namespace

// Only the path beside the program is checked. The installed path is returned even if nothing is
// there, and a missing program then shows up as a failed Start.
std::wstring FindDecoderProgram(const std::wstring& installedFolder) {
  std::vector<wchar_t> self(MAX_PATH);
  DWORD length = 0;
  // A result equal to the buffer's size means the path was cut short, so the buffer doubles, 260
  // to 520 to 1040, until the path fits.
  while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) == self.size()) {
    self.resize(self.size() * 2);
  }
  std::wstring beside(self.data(), length);
  beside = beside.substr(0, beside.find_last_of(L"\\/") + 1) + kDecoderName;
  if (Exists(beside)) return beside;
  std::wstring installed = installedFolder;
  if (!installed.empty() && installed.back() != L'\\') installed += L'\\';
  return installed + kDecoderName;
}

DecoderProcess::DecoderProcess(std::wstring program, std::chrono::milliseconds limit)
    : m_program(std::move(program)), m_limit(limit) {}

DecoderProcess::~DecoderProcess() { Stop(); }

bool DecoderProcess::LimitForPicture(std::uint64_t bytes) {
  // Set anew for each picture: the job's processor time counts from here.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_ACTIVE_PROCESS |
                                            JOB_OBJECT_LIMIT_JOB_TIME | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  limits.BasicLimitInformation.ActiveProcessLimit = 1;
  // Counted in units of 100 ns: 10 seconds become 100,000,000.
  limits.BasicLimitInformation.PerJobUserTimeLimit.QuadPart = LONGLONG{kDecoderCpuSeconds} * 10'000'000;
  limits.ProcessMemoryLimit = static_cast<SIZE_T>(kDecoderMemoryBytes + bytes);
  return SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits) != FALSE;
}

bool DecoderProcess::Start() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Handle theirInput, ourOutput, ourInput, theirOutput;
  // Both pipes are made inheritable, then our two ends are taken out of inheritance. If the
  // decoder held a copy of our writing end, closing ours would never give it an end of input.
  if (!CreatePipe(theirInput.Out(), ourOutput.Out(), &inherit, 0) ||
      !CreatePipe(ourInput.Out(), theirOutput.Out(), &inherit, 0) ||
      !SetHandleInformation(ourOutput.Get(), HANDLE_FLAG_INHERIT, 0) ||
      !SetHandleInformation(ourInput.Get(), HANDLE_FLAG_INHERIT, 0)) {
    return false;
  }
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (job.Get() == nullptr) return false;
  // Lent to LimitForPicture, which works on m_job. The local Handle still owns the job, so the
  // member is cleared before any return, or Stop would close it a second time.
  m_job = job.Get();
  JOBOBJECT_BASIC_UI_RESTRICTIONS ui{JOB_OBJECT_UILIMIT_DESKTOP | JOB_OBJECT_UILIMIT_DISPLAYSETTINGS |
                                     JOB_OBJECT_UILIMIT_EXITWINDOWS | JOB_OBJECT_UILIMIT_GLOBALATOMS |
                                     JOB_OBJECT_UILIMIT_HANDLES | JOB_OBJECT_UILIMIT_READCLIPBOARD |
                                     JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS | JOB_OBJECT_UILIMIT_WRITECLIPBOARD};
  const bool limited = LimitForPicture(0) &&
                       SetInformationJobObject(job.Get(), JobObjectBasicUIRestrictions, &ui, sizeof ui) != FALSE;
  m_job = nullptr;
  if (!limited) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = theirInput.Get();
  startup.hStdOutput = theirOutput.Get();
  // Quoted so that a path with spaces stays one argument, and kept in a writable string because
  // CreateProcessW may modify its command line.
  std::wstring commandLine = L"\"" + m_program + L"\"";
  // Nothing of the user's environment is for the decoder.
  wchar_t environment[] = {L'\0', L'\0'};
  // Suspended, so that none of the decoder's code runs before it has been put in the job.
  const DWORD flags = CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
  PROCESS_INFORMATION started{};
  const Handle low = LowIntegrityToken();
  bool made = low.Get() != nullptr &&
              CreateProcessAsUserW(low.Get(), m_program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                                   environment, nullptr, &startup, &started) != FALSE;
  // Where the system has no integrity levels, the job alone confines it.
  if (!made) {
    made = CreateProcessW(m_program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, environment, nullptr,
                          &startup, &started) != FALSE;
  }
  if (!made) return false;
  Handle process(started.hProcess), thread(started.hThread);
  // Never run outside its job.
  if (!AssignProcessToJobObject(job.Get(), process.Get()) || ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
    TerminateProcess(process.Get(), 1);
    return false;
  }
  // From here the members own the handles. The decoder's pipe ends close on return, which leaves
  // it the only holder, so its death breaks the pipes and our reads and writes fail.
  m_process = process.Release();
  m_job = job.Release();
  m_toDecoder = ourOutput.Release();
  m_fromDecoder = ourInput.Release();
  ++m_starts;
  return true;
}

void DecoderProcess::Stop() {
  for (HANDLE* pipe : {&m_toDecoder, &m_fromDecoder}) {
    if (*pipe != nullptr) CloseHandle(*pipe);
    *pipe = nullptr;
  }
  if (m_process != nullptr) {
    TerminateProcess(m_process, 1);
    // TerminateProcess only begins the ending; this waits up to five seconds for it to finish.
    WaitForSingleObject(m_process, 5000);
    CloseHandle(m_process);
  }
  m_process = nullptr;
  // Closing the job ends whatever is left in it.
  if (m_job != nullptr) CloseHandle(m_job);
  m_job = nullptr;
}

core::PreparedPhoto DecoderProcess::Prepare(std::span<const std::uint8_t> file, const core::PhotoRequest& request,
                                            const std::atomic<bool>* cancel) {
  const fx::Size area = request.area;
  core::PreparedPhoto damaged;
  if (area.width <= 0 || area.height <= 0 || area.width > core::kMaxAnswerSide ||
      area.height > core::kMaxAnswerSide || file.empty()) {
    return damaged;
  }
  const std::uint64_t bufferBytes = core::AnswerBufferBytes(request);
  // The file's bytes come first and the frame directly after them. With a file of 5,000 bytes and
  // a buffer of 12,000, the section has 17,000 and the frame starts at offset 5,000.
  const std::uint64_t size = file.size() + bufferBytes;
  const Handle section(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                          static_cast<DWORD>(size >> 32), static_cast<DWORD>(size), nullptr));
  if (section.Get() == nullptr) return damaged;
  auto* view = static_cast<std::uint8_t*>(MapViewOfFile(section.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size));
  if (view == nullptr) return damaged;
  // Declared after the section, so the view is unmapped before the section's handle closes, on
  // every return path.
  struct Unmap {
    void* view;
    ~Unmap() { UnmapViewOfFile(view); }
  } unmap{view};
  std::memcpy(view, file.data(), file.size());

  const auto ask = [&] {
    if (m_process == nullptr || !LimitForPicture(size)) return false;
    HANDLE theirs = nullptr;
    // Makes a handle that is valid in the decoder's process and belongs to it; closing ours does
    // not close that one.
    if (!DuplicateHandle(GetCurrentProcess(), section.Get(), m_process, &theirs, FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                         0)) {
      return false;
    }
    const Message message{core::MakeQuestion(request, file.size()), reinterpret_cast<std::uint64_t>(theirs)};
    return WriteAll(m_toDecoder, &message, sizeof message);
  };
  // A decoder that died since the last picture is started again, once.
  bool asked = ask();
  if (!asked) {
    Stop();
    asked = Start() && ask();
  }
  // Taken after any restart, so starting the process does not use up the picture's time.
  const Clock::time_point deadline = Clock::now() + m_limit;
  bool cancelled = false;
  std::optional<core::DecodeAnswer> answer;
  for (bool ended = false; asked && !answer;) {
    if (cancel != nullptr && cancel->load()) {
      cancelled = true;
      break;
    }
    DWORD waiting = 0;
    // Peeking never blocks, whereas a read on an empty pipe would, and then neither the cancel
    // flag nor the deadline would be seen.
    if (!PeekNamedPipe(m_fromDecoder, nullptr, 0, nullptr, &waiting, nullptr)) break;  // it has gone
    // Read only once a whole answer is waiting, so ReadFile returns at once.
    if (waiting >= sizeof(core::DecodeAnswer)) {
      core::DecodeAnswer raw{};
      DWORD read = 0;
      if (!ReadFile(m_fromDecoder, &raw, sizeof raw, &read, nullptr) || read != sizeof raw) break;
      // An answer that fails the check leaves this empty and is handled below like no answer.
      answer = core::CheckAnswer(core::BytesOf(raw), request);
      break;
    }
    // Ended, and the look at the pipe after it found no answer.
    if (ended || Clock::now() >= deadline) break;
    // Woken early when the decoder ends.
    ended = WaitForSingleObject(m_process, kPollMs) == WAIT_OBJECT_0;
  }
  if (!answer) {
    // Dead, out of time, cancelled, or saying what it should not: it goes,
    // and the next picture has a new one.
    Stop();
    // Stopping also discards the pipes, so a late answer to this picture cannot be taken for the
    // next one's.
    if (cancelled) damaged.status = core::PhotoStatus::Cancelled;
    return damaged;
  }
  const std::span<const std::uint8_t> buffer(view + file.size(), static_cast<std::size_t>(bufferBytes));
  return core::TakeAnswer(*answer, [&](std::size_t offset, std::span<std::uint8_t> into) {
    // The offset is tested first so that the subtraction cannot wrap. With a buffer of 1,000,
    // offset 900 and 200 bytes wanted, only 100 remain and the copy is refused.
    if (offset > buffer.size() || into.size() > buffer.size() - offset) return false;
    std::memcpy(into.data(), buffer.data() + offset, into.size());
    return true;
  });
}

}  // namespace dalvane::win32
