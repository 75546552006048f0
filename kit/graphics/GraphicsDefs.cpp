#include <GraphicsDefs.h>

static inline uint8
mix_component(uint8 a, uint8 b, uint8 amount)
{
	// Rounded to the nearest value: 255 is odd, so no quotient ends in exactly one half.
	return (uint8)((a * (255u - amount) + b * (uint32)amount + 127) / 255);
}

rgb_color
mix_color(rgb_color a, rgb_color b, uint8 amount)
{
	return make_color(mix_component(a.red, b.red, amount),
		mix_component(a.green, b.green, amount), mix_component(a.blue, b.blue, amount),
		mix_component(a.alpha, b.alpha, amount));
}
