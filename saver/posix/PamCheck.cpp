#include "saver/posix/PamCheck.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace dalvane::posix {
namespace {

// The configuration folder is fixed when the program is built: the test
// build points it at the tests' own folder; the installed program uses the
// system's. Nothing at run time can change it.
#ifdef DALVANE_PAM_CONFDIR
constexpr const char* kConfigFolder = DALVANE_PAM_CONFDIR;
#else
constexpr const char* kConfigFolder = nullptr;
#endif

}  // namespace

bool PamServiceConfigured() {
  namespace fs = std::filesystem;
  std::error_code error;
  if (kConfigFolder != nullptr) return fs::exists(fs::path(kConfigFolder) / kPamService, error);
  // Without a file of its own the service would fall back to "other", which
  // denies everyone: that is a setup fault, not a wrong password.
  for (const char* folder : {"/etc/pam.d", "/usr/lib/pam.d", "/lib/pam.d"}) {
    if (fs::exists(fs::path(folder) / kPamService, error)) return true;
  }
  return false;
}

namespace {

char* CopyOf(std::string_view text) {
  auto* copy = static_cast<char*>(std::calloc(text.size() + 1, 1));
  if (copy != nullptr) std::memcpy(copy, text.data(), text.size());
  return copy;
}

void FreeReplies(pam_response* replies, int count) {
  for (int i = 0; i < count; ++i) {
    if (replies[i].resp == nullptr) continue;
    explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
    std::free(replies[i].resp);
  }
  std::free(replies);
}

// Every hidden prompt gets the answerer's reply; PAM frees the replies.
int Converse(int count, const pam_message** messages, pam_response** out, void* data) {
  auto* answerer = static_cast<PamAnswerer*>(data);
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* replies = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
  if (replies == nullptr) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    const int style = messages[i]->msg_style;
    const std::string text = messages[i]->msg != nullptr ? messages[i]->msg : "";
    if (style == PAM_ERROR_MSG || style == PAM_TEXT_INFO) {
      answerer->Tell(text, style == PAM_ERROR_MSG);
      continue;
    }
    std::string reply;
    const bool answered = answerer->Answer({text, style == PAM_PROMPT_ECHO_ON}, reply);
    replies[i].resp = answered ? CopyOf(reply) : nullptr;
    explicit_bzero(reply.data(), reply.size());
    if (!answered || replies[i].resp == nullptr) {
      FreeReplies(replies, count);
      return PAM_CONV_ERR;
    }
  }
  *out = replies;
  return PAM_SUCCESS;
}

PamOutcome OutcomeOf(int status) {
  switch (status) {
    case PAM_SUCCESS:
      return PamOutcome::Verified;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_CRED_INSUFFICIENT:
    case PAM_CONV_ERR:  // the user cancelled
    case PAM_AUTHTOK_ERR:
    case PAM_AUTHTOK_RECOVERY_ERR:
    case PAM_ACCT_EXPIRED:
    case PAM_NEW_AUTHTOK_REQD:
    case PAM_PERM_DENIED:
      return PamOutcome::Rejected;
    default:
      return PamOutcome::Unavailable;
  }
}

// Runs `step` on a fresh PAM handle for the user.
template <typename Step>
PamOutcome WithPam(const std::string& user, PamAnswerer& answerer, Step step) {
  if (user.empty() || !PamServiceConfigured()) return PamOutcome::Unavailable;
  const pam_conv conversation{Converse, &answerer};
  pam_handle_t* handle = nullptr;
  int status = pam_start_confdir(kPamService, user.c_str(), &conversation, kConfigFolder, &handle);
  if (status != PAM_SUCCESS) {
    if (handle != nullptr) pam_end(handle, status);
    return PamOutcome::Unavailable;
  }
  status = step(handle);
  pam_end(handle, status);
  return OutcomeOf(status);
}

class FixedAnswer final : public PamAnswerer {
 public:
  explicit FixedAnswer(const std::string& password) : m_password(password) {}
  bool Answer(const PamPrompt& prompt, std::string& reply) override {
    // Only hidden prompts ask for the password; a visible one would ask for
    // something we do not have.
    if (prompt.echo) return false;
    reply = m_password;
    return true;
  }
  void Tell(const std::string&, bool) override {}

 private:
  const std::string& m_password;
};

}  // namespace

PamOutcome CheckPassword(const std::string& user, const std::string& password) {
  FixedAnswer answer(password);
  bool accountRefused = false;
  const PamOutcome outcome = WithPam(user, answer, [&accountRefused](pam_handle_t* handle) {
    const int status = pam_authenticate(handle, 0);
    if (status != PAM_SUCCESS) return status;
    // The password alone does not unlock an expired, locked or time-barred
    // account; the account modules decide that.
    const int account = pam_acct_mgmt(handle, 0);
    accountRefused = account != PAM_SUCCESS;
    return account;
  });
  return accountRefused && outcome != PamOutcome::Unavailable ? PamOutcome::AccountRefused : outcome;
}

PamOutcome ChangePassword(const std::string& user, PamAnswerer& answerer) {
  return WithPam(user, answerer, [](pam_handle_t* handle) { return pam_chauthtok(handle, 0); });
}

std::string CurrentUserName() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

}  // namespace dalvane::posix
