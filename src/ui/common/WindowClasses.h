#pragma once

// The per-model window classes of one kind (panels, editors), found by the
// class name a model's row gives. Each class is a plain subclass of the
// family's window named as the board documentation names it; a row whose
// class is not listed gets the family's window itself (with the row's name
// as object name), so a new model needs no class of its own.

#include <QMetaObject>

#include <cstring>
#include <utility>

namespace qz::ui {

template <class Family, class... Windows>
class WindowClasses {
public:
    // A new window of the class named `className` ("TformMainQZ3"), of the
    // family's class when none is listed by that name, nullptr for no name
    // (a type without a row).
    template <class... Args>
    static Family* Create(const char* className, Args&&... args)
    {
        if (*className == '\0')
            return nullptr;
        Family* window = nullptr;
        ((window == nullptr && Named<Windows>(className) ? (window = new Windows(std::forward<Args>(args)...))
                                                         : nullptr),
         ...);
        return window != nullptr ? window : new Family(std::forward<Args>(args)...);
    }

private:
    // The class's name without its namespaces.
    template <class Window>
    static bool Named(const char* className)
    {
        const char* full = Window::staticMetaObject.className();
        const char* colon = std::strrchr(full, ':');
        return std::strcmp(colon != nullptr ? colon + 1 : full, className) == 0;
    }
};

}  // namespace qz::ui
