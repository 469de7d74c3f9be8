#pragma once
// The lock overlay over a locked inventory slot, armor or background button: shows the price and,
// tapped with enough cash, buys the button it covers. Its parent's name is the unlock key.
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace stickbox {

class UnlockItem : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<UnlockItem>& t);

    /// The child whose UIText holds the price in decimal digits.
    static constexpr int priceChild = 0;

    /// Reads the price, and hides the overlay when its button was bought in an earlier run. Runs
    /// when the overlay is first active in its scene (an overlay on a page not yet shown waits).
    void awake() override;
    /// Buys the button: cash taken and the unlock stored in one transaction, then the overlay hides.
    void OnClickUnlock();

    int getPrice() const { return price; }

    /// A price text is a whole number >= 0 written in decimal digits; anything else is none.
    static std::optional<int> parsePrice(const std::string& text);

    void validate(std::vector<std::string>& problems) const override;

  private:
    std::string key() const;
    // A price that could not be read is never sold (rather than given away for nothing).
    int price = -1;
};

} // namespace stickbox
