// EAbort: the silent abort. An input check raises it to leave the current
// event handler at once; the application's event loop discards it unseen.
#pragma once

#include <stdexcept>

namespace quillfen {

class EAbort : public std::runtime_error {
public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

}  // namespace quillfen
