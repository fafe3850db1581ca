#pragma once
// Whether a standard stream is a terminal, to choose between interactive and plain output.
namespace vorlisk {

enum class StandardStream { kInput, kOutput, kError };

bool IsTerminal(StandardStream stream);

}  // namespace vorlisk
