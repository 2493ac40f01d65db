/*
 * Sends one multiplication, 12 * 30, through the exchange buffer and prints the return code and
 * response.
 */
#include <ostrakon/ostrakon.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    static char buffer[OSTRAKON_EXCHANGE_BUFFER_SIZE];
    const char* request = "<RECKONER-INTERFACE><RI-OPERAND-1>12</RI-OPERAND-1>"
                          "<RI-OPERAND-2>30</RI-OPERAND-2><RI-OPERATION>*</RI-OPERATION></RECKONER-INTERFACE>";
    int32_t length = (int32_t)strlen(request);
    memcpy(buffer, request, (size_t)length);
    int32_t code = XML2CALC(&length, buffer);
    /* length now counts the response's bytes, so the precision bounds the print. */
    printf("%d %.*s\n", (int)code, (int)length, buffer);
    return code == OSTRAKON_COMPLETED ? 0 : 1;
}
