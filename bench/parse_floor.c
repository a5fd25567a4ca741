/* The least work any reader of a Gerber file does: the file read in 64 KiB
 * pieces and every number after X, Y, I, J and D decoded to an integer. The
 * load benchmark sets the batch driver's load against this program's time.
 *
 *   parse_floor FILE        prints the count of numbers and their sum
 */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: parse_floor FILE\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (in == NULL) {
        perror(argv[1]);
        return 1;
    }
    static unsigned char buffer[65536];
    long long count = 0, sum = 0, value = 0;
    int inNumber = 0, afterLetter = 0, negative = 0;
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = buffer[i];
            if (c >= '0' && c <= '9' && (inNumber || afterLetter)) {
                value = value * 10 + (c - '0');
                inNumber = 1;
                afterLetter = 0;
                continue;
            }
            if (afterLetter && (c == '-' || c == '+')) {
                negative = c == '-';
                afterLetter = 0;
                inNumber = 1;
                continue;
            }
            if (inNumber) {
                sum += negative ? -value : value;
                ++count;
            }
            inNumber = 0;
            negative = 0;
            value = 0;
            afterLetter = c == 'X' || c == 'Y' || c == 'I' || c == 'J' || c == 'D';
        }
    }
    if (inNumber) {
        sum += negative ? -value : value;
        ++count;
    }
    fclose(in);
    printf("%lld numbers, sum %lld\n", count, sum);
    return 0;
}
