// ui/bridges/IBoard.h — what the clipboard facade needs from a clipboard.
#pragma once
#include <string>

namespace vendrel {

class IBoard {
public:
    virtual ~IBoard() = default;
    virtual void SetText(const std::string& str) = 0;
    virtual std::string GetText() = 0;
};

} // namespace vendrel
