#!/usr/bin/env bash
# Makes the sample data files beside this script, 40 000 bytes each:
#   keystream.bin  AES-128 in counter mode over zeros (a good key stream)
#   biased.bin     ones with probability 17/32: a OR (b AND c AND d AND e)
#                  of five key-stream bits
#   lfsr.bin       the output of the 31-bit shift register s(n) = s(n-31) XOR
#                  s(n-3), from the state 0x2545F491
#                  (balanced, but of linear complexity 31)
# Needs openssl and perl. Usage: data/samples/make_samples.sh
set -euo pipefail
cd "$(dirname "$0")"
bytes=40000
keystream() {  # keystream KEY-HEX COUNT
  head -c "$2" /dev/zero |
    openssl enc -aes-128-ctr -nosalt -K "$1" -iv 00000000000000000000000000000000
}
keystream 2b7e151628aed2a6abf7158809cf4f3c $bytes >keystream.bin
keystream 000102030405060708090a0b0c0d0e0f $((5 * bytes)) |
  perl -e 'binmode STDIN; binmode STDOUT; local $/ = \5;
           while (defined(my $r = <STDIN>)) { my @b = unpack("C5", $r);
             print pack("C", $b[0] | ($b[1] & $b[2] & $b[3] & $b[4])); }' >biased.bin
perl -e 'binmode STDOUT; my $s = 0x2545F491;
         for (1 .. $ARGV[0]) { my $byte = 0;
           for (1 .. 8) { my $bit = (($s >> 30) ^ ($s >> 2)) & 1;
             $s = (($s << 1) | $bit) & 0x7FFFFFFF; $byte = ($byte << 1) | $bit; }
           print pack("C", $byte); }' $bytes >lfsr.bin
ls -l keystream.bin biased.bin lfsr.bin
