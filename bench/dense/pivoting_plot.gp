# Solve time against n, log-log, for the pivoting solver, dgesv and Eigen on 1 and 8 threads;
# `dir` (the data files of pivoting_table.py) and `output` are set on the command line
# (run-pivoting.sh).
set terminal pngcairo size 900,600 noenhanced
set output output
set title "LU with partial pivoting: time against n (fastest of the repetitions)"
set xlabel "n"
set ylabel "time per solve (s)"
set logscale xy
set grid
set key top left
plot dir."/plot-1.dat" using 1:2 with linespoints lw 2 title "pivoting solver, 1 thread", \
     dir."/plot-1.dat" using 1:3 with linespoints lw 2 dt 2 title "OpenBLAS dgesv, 1 thread", \
     dir."/plot-1.dat" using 1:4 with linespoints dt 3 title "Eigen PartialPivLU", \
     dir."/plot-8.dat" using 1:2 with linespoints title "pivoting solver, 8 threads", \
     dir."/plot-8.dat" using 1:3 with linespoints dt 2 title "OpenBLAS dgesv, 8 threads"
