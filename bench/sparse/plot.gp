# Solve time against n, log-log, for the three families; `data` and `output` are set on the
# command line (run.sh). The data file holds one block per family: n, sparse, dense.
set terminal pngcairo size 900,600 noenhanced
set output output
set title "Sparse against dense solver, one thread: time against n"
set xlabel "n (unknowns)"
set ylabel "time per solve, with construction and entry (s)"
set logscale xy
set format y "%.0e"
set grid
set key top left
plot data index 0 using 1:2 with linespoints lc 1 pt 7 title "tridiagonal, sparse", \
     data index 0 using 1:3 with linespoints lc 1 pt 6 dt 2 title "tridiagonal, dense", \
     data index 1 using 1:2 with linespoints lc 2 pt 5 title "grid, sparse", \
     data index 1 using 1:3 with linespoints lc 2 pt 4 dt 2 title "grid, dense", \
     data index 2 using 1:2 with linespoints lc 3 pt 9 title "random, sparse", \
     data index 2 using 1:3 with linespoints lc 3 pt 8 dt 2 title "random, dense"
