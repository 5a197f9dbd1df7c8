# Writes a long program (CR LF lines) in blocks of sixteen lines with nested relative loops,
# page jumps, calls and counter loops: awk -v lines=N -f genprogram.awk > FILE
BEGIN {
    split("13  Port 3|28  Wait 500 ms|31  Jump -1|33  Jump -3|82  Page 2|95  Jump 5|" \
          "a4  C * 4|d3  Call 3|1c  Port 12|e   Return |b2  D * 2|28  Wait 500 ms|" \
          "34  Jump -4|10  Port 0|3f  Jump -15|13  Port 3", block, "|")
    for (i = 0; i < lines; i++)
        printf "%02X  %s\r\n", i % 256, block[i % 16 + 1]
}
