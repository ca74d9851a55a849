// Linked before the benchmark's and the program's code: starts at a 64-byte line and fills
// PIXARTA_LAYOUT_SHIFT bytes, so that the code after it lands at a known place against the lines.
#define PIXARTA_TEXT(x) #x
#define PIXARTA_SKIP(n) ".skip " PIXARTA_TEXT(n) ", 0xcc\n"

asm(".text\n"
    ".balign 64\n" PIXARTA_SKIP(PIXARTA_LAYOUT_SHIFT));
