#include "saver/core/show/PasswordEntry.h"

#include <cstring>

namespace dalvane::core {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Zeroes memory in a way the compiler may not leave out.
void Wipe(char* data, std::size_t size) {
  volatile char* bytes = data;
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// A copy through the C library goes through the processor's vector
// registers, which the dynamic linker's first call of a function (and a
// signal) saves on the stack as they are: a copy of as many zero bytes
// leaves zeros there instead of the password. Called through a pointer the
// compiler cannot see through, so the copy is neither inlined nor dropped.
void ClearCopyRegisters(std::size_t size) {
  static void* (*volatile copy)(void*, const void*, std::size_t) = std::memcpy;
  static const char kZeros[PasswordEntry::kMostBytes] = {};
  char scratch[PasswordEntry::kMostBytes];
  copy(scratch, kZeros, size);
  Wipe(scratch, size);
}

}  // namespace

PasswordEntry::PasswordEntry() : m_text(kMostBytes, '\0') {}

PasswordEntry::~PasswordEntry() { Wipe(m_text.data(), m_text.size()); }

void PasswordEntry::Type(std::string_view text) {
  for (char c : text) {
    // One control byte drops the whole text; the cast keeps UTF-8 bytes from 0x80 up from
    // comparing as negative where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return;
  }
  // A character that does not fit whole is left out whole.
  if (m_length + text.size() > kMostBytes) return;
  std::memcpy(m_text.data() + m_length, text.data(), text.size());
  m_length += text.size();
}

void PasswordEntry::Erase() {
  while (m_length > 0) {
    const char last = m_text[--m_length];
    m_text[m_length] = '\0';
    // For C3 A9, A9 is a continuation byte, so the loop goes on and stops after C3.
    if (!IsContinuationByte(last)) break;
  }
}

void PasswordEntry::Clear() {
  Wipe(m_text.data(), m_length);
  m_length = 0;
}

std::string PasswordEntry::Take() {
  std::string password(m_text.data(), m_length);
  ClearCopyRegisters(m_length);
  Clear();
  return password;
}

std::size_t PasswordEntry::Characters() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < m_length; ++i) {
    if (!IsContinuationByte(m_text[i])) ++count;
  }
  return count;
}

}  // namespace dalvane::core
