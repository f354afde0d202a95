#pragma once

// What a screen reader says for a button the focus ring lands on: its meaning ("Play",
// "Undo", "Level 5, 2 stars") and what its labels show ("Shop, 20 rubies"), since the
// buttons are pictures without titles.

#include <string>

namespace tw::ui {
class Button;
} // namespace tw::ui

std::string buttonWords(const tw::ui::Button& button);
