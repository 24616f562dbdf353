# Solve time against thread count for n = 2000 and 4000, log-log; `dir` (the data files of
# threads_table.py) and `output` are set on the command line (run-threads.sh).
set terminal pngcairo size 900,600 noenhanced
set output output
set title "Dense linear solve: time against threads (fastest of the repetitions)"
set xlabel "threads"
set ylabel "time per solve (s)"
set logscale xy
set xtics (1, 2, 4, 8, 15)
set grid
set key top right
plot dir."/plot-library-4000.dat" using 1:2 with linespoints lw 2 title "library, n = 4000", \
     dir."/plot-dgesv-4000.dat" using 1:2 with linespoints lw 2 dt 2 title "OpenBLAS dgesv, n = 4000", \
     dir."/plot-library-2000.dat" using 1:2 with linespoints title "library, n = 2000", \
     dir."/plot-dgesv-2000.dat" using 1:2 with linespoints dt 2 title "OpenBLAS dgesv, n = 2000"
