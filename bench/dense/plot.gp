# Solve time against n, log-log; `data` and `output` are set on the command line (run.sh).
set terminal pngcairo size 900,600 noenhanced
set output output
set title "Dense linear solve, one thread: time against n"
set xlabel "n (unknowns)"
set ylabel "time per solve (s)"
set logscale xy
set format y "%.0e"
set grid
set key top left
plot data using 1:2 with linespoints title "library (CCalcEquGroupYueDangXiaoQuFa2::CalcValue)", \
     data using 1:3 with linespoints title "plain loop, -O2", \
     data using 1:4 with linespoints title "library, portable blocked kernel", \
     data using 1:5 with linespoints title "OpenBLAS dgesv", \
     data using 1:6 with linespoints title "Eigen PartialPivLU compute + solve"
