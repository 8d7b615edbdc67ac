/*
 * Resolves a shop reference to the component it plays and compares references by kind plus the one
 * field that kind uses, so a differing value in an unused field does not make two references
 * unequal.
 */
#include "RuruvavOzed/Shop/ShopRef.h"

#include "RuruvavOzed/Boards/ProfilePedals.h"

namespace RuruvavOzed {

EffectComponent ShopRef::component() const {
    switch (kind) {
    case Kind::effect: return SpacePedals::component(effect);
    case Kind::design: return ProfilePedals::component(design);
    case Kind::eq: break;
    }
    return EffectComponent::eq;
}

std::string ShopRef::paint() const { return kind == Kind::effect ? SpacePedals::paint(effect) : std::string(); }

bool ShopRef::operator==(const ShopRef& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::effect: return effect == other.effect;
    case Kind::design: return design == other.design;
    case Kind::eq: break;
    }
    return true;
}

} // namespace RuruvavOzed
