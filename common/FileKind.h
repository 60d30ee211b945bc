// Whose file a read or a write is about; that decides how far links and the
// folder holding the file are trusted.
#pragma once

namespace dalvane::common {

enum class FileKind {
  // The user's own file (the settings): a link in its place is the user's
  // choice, and is read and written through to the file it names.
  UserFile,
  // The program's own state. Nothing is reached through a link: a link in
  // the file's place or the folder's is never followed. The folder must
  // belong to the user and be writable by nobody else (a write makes it so
  // when it is the user's own, and refuses a folder of anyone else's), and
  // a file read must be the user's too. So a state folder inside a shared
  // one (another user's link or folder planted there) can neither redirect
  // a write nor feed the program a file.
  ProgramState,
};

}  // namespace dalvane::common
