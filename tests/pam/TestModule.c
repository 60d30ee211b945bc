/* A PAM module for the tests: accepts the one password named in its
   configuration line ("password=..."). With DALVANE_TEST_PAM_MODE set to
   "unavailable" in the environment of the program under test it answers that
   the authentication service cannot be reached, as a broken setup would; set
   to "expired", "locked" or "new-password" its account check refuses the
   account the way pam_unix and pam_time do. DALVANE_TEST_PAM_DELAY_MS makes
   every answer of the password check take that long, as pam_unix's delay
   after a wrong password does. */
#define PAM_SM_ACCOUNT
#define PAM_SM_AUTH
#define PAM_SM_PASSWORD
#include <security/pam_ext.h>
#include <security/pam_modules.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const char* ExpectedPassword(int argc, const char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "password=", 9) == 0) return argv[i] + 9;
  }
  return "";
}

static int Unavailable(void) {
  const char* mode = getenv("DALVANE_TEST_PAM_MODE");
  return mode != NULL && strcmp(mode, "unavailable") == 0;
}

static void Delay(void) {
  const char* text = getenv("DALVANE_TEST_PAM_DELAY_MS");
  const long milliseconds = text != NULL ? strtol(text, NULL, 10) : 0;
  if (milliseconds <= 0) return;
  const struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&wait, NULL);
}

PAM_EXTERN int pam_sm_authenticate(pam_handle_t* handle, int flags, int argc, const char** argv) {
  (void)flags;
  if (Unavailable()) return PAM_AUTHINFO_UNAVAIL;
  const char* typed = NULL;
  const int status = pam_get_authtok(handle, PAM_AUTHTOK, &typed, NULL);
  if (status != PAM_SUCCESS) return status;
  Delay();
  return typed != NULL && strcmp(typed, ExpectedPassword(argc, argv)) == 0 ? PAM_SUCCESS : PAM_AUTH_ERR;
}

PAM_EXTERN int pam_sm_setcred(pam_handle_t* handle, int flags, int argc, const char** argv) {
  (void)handle, (void)flags, (void)argc, (void)argv;
  return PAM_SUCCESS;
}

PAM_EXTERN int pam_sm_acct_mgmt(pam_handle_t* handle, int flags, int argc, const char** argv) {
  (void)handle, (void)flags, (void)argc, (void)argv;
  const char* mode = getenv("DALVANE_TEST_PAM_MODE");
  if (mode == NULL) return PAM_SUCCESS;
  if (strcmp(mode, "expired") == 0) return PAM_ACCT_EXPIRED;
  if (strcmp(mode, "locked") == 0) return PAM_PERM_DENIED;
  if (strcmp(mode, "new-password") == 0) return PAM_NEW_AUTHTOK_REQD;
  return PAM_SUCCESS;
}

/* Changing the password: the old one must match, then any new one is taken. */
PAM_EXTERN int pam_sm_chauthtok(pam_handle_t* handle, int flags, int argc, const char** argv) {
  if (flags & PAM_PRELIM_CHECK) return PAM_SUCCESS;
  const char* old = NULL;
  if (pam_get_authtok(handle, PAM_OLDAUTHTOK, &old, "Current password: ") != PAM_SUCCESS || old == NULL ||
      strcmp(old, ExpectedPassword(argc, argv)) != 0) {
    return PAM_AUTHTOK_ERR;
  }
  const char* fresh = NULL;
  return pam_get_authtok(handle, PAM_AUTHTOK, &fresh, NULL) == PAM_SUCCESS ? PAM_SUCCESS : PAM_AUTHTOK_ERR;
}
