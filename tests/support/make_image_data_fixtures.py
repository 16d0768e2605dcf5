# Writes the PNGs of the image-data tests with Pillow, so that an encoder the
# project did not write makes them, and prints the pixel bytes Pillow reads
# back:   name width height mode hex-of-pixels
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(3)

out = sys.argv[1]
images = {
    "rgb2x1": Image.frombytes("RGB", (2, 1), bytes([10, 20, 30, 40, 50, 60])),
    "rgba2x2": Image.frombytes("RGBA", (2, 2), bytes(range(1, 17))),
    "grey3x1": Image.frombytes("L", (3, 1), bytes([7, 8, 9])),
}
for name, image in images.items():
    image.save(f"{out}/{name}.png")
    back = Image.open(f"{out}/{name}.png")
    print(name, back.size[0], back.size[1], back.mode, back.tobytes().hex())
