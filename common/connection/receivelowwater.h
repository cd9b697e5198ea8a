#pragma once

#include <QtGlobal>

// How many bytes a stream socket must hold before the system reports it readable. A raised mark lets many
// small messages wait in the kernel and be read in one go; the end of the stream and errors are reported at
// once whatever the mark.
namespace receivelowwater {

// True when the system took the mark; false where it has no such setting (the stream is then read as
// the data comes, which is only dearer).
bool set(qintptr descriptor, int bytes);

} // namespace receivelowwater
