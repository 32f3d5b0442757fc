#pragma once
// Registers the component classes of the shop's page and popups with the template registry.
void RegisterShopComponents();
